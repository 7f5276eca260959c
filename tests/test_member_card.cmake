morvian_test(test_member_card test_member_card.cpp DB)
