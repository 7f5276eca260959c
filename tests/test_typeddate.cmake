morvian_test(test_typeddate test_typeddate.cpp)
