morvian_test(test_mainwindow test_mainwindow.cpp DB)
