morvian_test(test_outage test_outage.cpp DB)
