morvian_test(test_door_window test_door_window.cpp DB)
