morvian_test(test_rights_paths test_rights_paths.cpp DB)
