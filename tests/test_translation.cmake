morvian_test(test_translation test_translation.cpp DB)
