morvian_test(test_english_session test_english_session.cpp DB LINKS morvian_desk)
# The messages of the program's source are checked against the dictionary.
target_compile_definitions(test_english_session PRIVATE MORVIAN_SOURCE_TREE="${PROJECT_SOURCE_DIR}")
