morvian_test(test_account_entry test_account_entry.cpp DB LINKS morvian_desk)
