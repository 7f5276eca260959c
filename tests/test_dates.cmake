morvian_test(test_dates test_dates.cpp DB)
# The same days once more in a zone west of Greenwich, whose summer time
# begins at two in the night.
add_test(NAME test_dates_new_york COMMAND test_dates)
set_tests_properties(test_dates_new_york PROPERTIES
  ENVIRONMENT "MORVIAN_TEST_ENGINE=sqlite;QT_QPA_PLATFORM=offscreen;TZ=America/New_York" TIMEOUT 300)
