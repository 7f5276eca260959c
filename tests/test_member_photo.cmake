morvian_test(test_member_photo test_member_photo.cpp DB)
