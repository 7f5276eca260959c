morvian_test(test_login test_login.cpp DB LINKS morvian_users_services)
