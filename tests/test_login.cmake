morvian_test(test_login test_login.cpp DB)
