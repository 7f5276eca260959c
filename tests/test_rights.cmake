morvian_test(test_rights test_rights.cpp DB)
