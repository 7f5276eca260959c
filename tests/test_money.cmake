morvian_test(test_money test_money.cpp)
