morvian_test(test_mainwindow test_mainwindow.cpp DB LINKS morvian_desk)
