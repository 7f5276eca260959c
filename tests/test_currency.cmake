morvian_test(test_currency test_currency.cpp DB LINKS morvian_currency)
target_compile_definitions(test_currency PRIVATE MORVIAN_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
