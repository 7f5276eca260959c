morvian_test(test_safety test_safety.cpp DB LINKS morvian_desk)
morvian_test(test_dbfiles test_dbfiles.cpp LINKS morvian_users_services)
