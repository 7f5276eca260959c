morvian_test(test_safety test_safety.cpp DB)
morvian_test(test_dbfiles test_dbfiles.cpp)
