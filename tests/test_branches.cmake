morvian_test(test_branches test_branches.cpp DB LINKS morvian_users)
