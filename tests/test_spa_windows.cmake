morvian_test(test_spa_windows test_spa_windows.cpp DB)
