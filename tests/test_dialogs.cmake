morvian_test(test_dialogs test_dialogs.cpp DB)
