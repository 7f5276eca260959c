morvian_test(test_loginwindows test_loginwindows.cpp DB LINKS morvian_users)
