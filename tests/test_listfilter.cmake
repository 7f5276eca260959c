morvian_test(test_listfilter test_listfilter.cpp DB)
