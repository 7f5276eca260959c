morvian_test(test_ddsetmodel test_ddsetmodel.cpp DB)
