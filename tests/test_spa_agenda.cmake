morvian_test(test_spa_agenda test_spa_agenda.cpp DB)
