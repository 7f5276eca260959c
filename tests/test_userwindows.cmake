morvian_test(test_userwindows test_userwindows.cpp DB LINKS morvian_users)
