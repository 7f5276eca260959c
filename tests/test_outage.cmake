morvian_test(test_outage test_outage.cpp DB LINKS morvian_desk)
