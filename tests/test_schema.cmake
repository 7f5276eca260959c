morvian_test(test_schema test_schema.cpp DB)
