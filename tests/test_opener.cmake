morvian_test(test_opener test_opener.cpp DB LINKS morvian_desk)
