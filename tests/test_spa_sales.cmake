morvian_test(test_spa_sales test_spa_sales.cpp DB)
