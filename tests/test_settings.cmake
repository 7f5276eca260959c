morvian_test(test_settings test_settings.cpp DB)
