// The store's image buffer: a request that memory refuses is an answer, not
// a crash, and leaves what the buffer held.
#include "store/byte_image.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(ByteImageTest, GrowsWithZerosAndKeepsItsBytes) {
    ByteImage image;
    ASSERT_TRUE(image.Resize(3));
    image[0] = 'a';
    image[1] = 'b';
    image[2] = 'c';
    ASSERT_TRUE(image.Reserve(1000));
    ASSERT_TRUE(image.Resize(6));
    EXPECT_EQ(0, std::memcmp(image.data(), "abc\0\0\0", 6));
    ASSERT_TRUE(image.Resize(2));
    ASSERT_TRUE(image.Resize(3));  // a byte given up and taken again reads as zero
    EXPECT_EQ(0, image[2]);
}

TEST(ByteImageTest, ARefusedRequestChangesNothing) {
    ByteImage image;
    ASSERT_TRUE(image.Resize(4));
    image[3] = 7;
    const size_t room = image.capacity();
    const uint8_t* held = image.data();
    const size_t tooMuch = SIZE_MAX / 2;  // more than any process gets
    EXPECT_FALSE(image.Resize(tooMuch));
    EXPECT_FALSE(image.Reserve(tooMuch));
    EXPECT_EQ(4u, image.size());
    EXPECT_EQ(room, image.capacity());
    EXPECT_EQ(held, image.data());
    EXPECT_EQ(7, image[3]);
}
