morvian_test(test_foundation test_foundation.cpp DB LINKS morvian_users)
