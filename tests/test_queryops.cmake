morvian_test(test_queryops test_queryops.cpp DB)
