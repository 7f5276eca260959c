morvian_test(test_stdwindow test_stdwindow.cpp DB)
