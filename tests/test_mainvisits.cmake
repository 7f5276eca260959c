morvian_test(test_mainvisits test_mainvisits.cpp DB LINKS morvian_desk)
