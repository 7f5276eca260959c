morvian_test(test_visits test_visits.cpp DB)
