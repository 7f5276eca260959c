morvian_test(test_spa_billing test_spa_billing.cpp DB)
