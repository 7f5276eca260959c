morvian_test(test_idlelogin test_idlelogin.cpp DB LINKS morvian_desk)
