morvian_test(test_textrules test_textrules.cpp)
