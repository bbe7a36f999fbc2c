/*
 * Tests for gathering picture paths from a folder tree into a PictureList and for SortPaths.
 * CollectPictures walks the folder and all its sub-folders, adds each file whose extension is one
 * of a fixed lowercase set, and calls an optional callback once for each folder it reads. A list
 * built with a capacity raises a RuntimeError when one more picture arrives. SortPaths sorts a
 * range of a path vector in place, and the tests hold it to the byte order std::sort gives on
 * std::string.
 */
#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "pictor/picture_list.h"
#include "pictor_fixture.h"
#include "support/runtime_error.h"

namespace pictor {
namespace {

using test::WriteBytes;

class CollectPicturesTest : public test::PictorTest {};

TEST_F(CollectPicturesTest, ExactExtensionsAndSubFolders) {
    // Only lowercase jpg, jpeg, png, bmp, tif, gif and ico are expected to be taken, at any depth;
    // JPG, Png, tiff and txt are left out.
    for (const char* name : {"a.jpg", "b.JPG", "c.jpeg", "d.Png", "e.png", "f.txt", "sub/g.gif",
                             "sub/deeper/h.tif", "sub/i.ico", "j.bmp", "k.tiff"}) {
        WriteBytes(at("vendors") / name, 10);
    }
    // A folder whose name ends in .jpg must not be taken for a picture, yet the callback still
    // counts it as a folder read.
    std::filesystem::create_directories(at("vendors/empty.jpg"));  // a folder, not a picture
    PictureList list;
    int processed = 0;
    CollectPictures(at("vendors").string(), list, [&] { ++processed; });
    // The list is sorted first so that the comparison does not depend on the order in which the
    // walk yields files.
    SortPaths(list.paths(), 0, list.count());
    std::string base = at("vendors").string() + "/";
    EXPECT_EQ(list.paths(),
              (std::vector<std::string>{base + "a.jpg", base + "c.jpeg", base + "e.png",
                                        base + "j.bmp", base + "sub/deeper/h.tif",
                                        base + "sub/g.gif", base + "sub/i.ico"}));
    // The four folders are vendors, sub, sub/deeper and empty.jpg.
    EXPECT_EQ(processed, 4);  // once per folder read, the empty one included
}

TEST_F(CollectPicturesTest, MissingFolderAddsNothingAndLinkLoopsEnd) {
    PictureList list;
    CollectPictures(at("nowhere").string(), list);
    EXPECT_EQ(list.count(), 0u);

    WriteBytes(at("items/a.png"), 10);
    // The link points back at its own parent, so following it would never end; a count of 1 shows
    // the walk stops and adds the picture behind the link no second time.
    std::filesystem::create_directory_symlink(at("items"), at("items/loop"));
    CollectPictures(at("items").string(), list);
    EXPECT_EQ(list.count(), 1u);
}

TEST_F(CollectPicturesTest, AFullListIsARangeError) {
    for (const char* name : {"a.png", "b.png", "c.png"})
        WriteBytes(at("logos") / name, 10);
    // Room for two pictures, so the third must raise the error whose number the test checks.
    PictureList list(2);
    try {
        CollectPictures(at("logos").string(), list);
        FAIL() << "a third picture fitted into a list of two";
    } catch (const support::RuntimeError& error) {
        EXPECT_EQ(error.number(), 9);
    }
}

TEST(SortPaths, OrdinalOrderOfAnyInput) {
    std::mt19937 random(7);
    // Counts from 0 to 3 cover the trivial ranges; the paths mix upper and lower case and a
    // non-ASCII letter, so any order other than plain byte order would show.
    for (std::size_t count : {0u, 1u, 2u, 3u, 17u, 500u}) {
        std::vector<std::string> paths;
        for (std::size_t i = 0; i < count; ++i) {
            paths.push_back("/p/" + std::to_string(random() % 1000) + (i % 3 ? "B" : "a") +
                            (i % 5 ? "é" : "z") + std::to_string(i));
        }
        std::vector<std::string> expected = paths;
        std::sort(expected.begin(), expected.end());
        SortPaths(paths, 0, paths.size());
        EXPECT_EQ(paths, expected) << count;
    }
}

TEST(SortPaths, OnlyTheGivenRangeAndOrderedInputs) {
    std::vector<std::string> paths = {"z", "d", "c", "b", "a"};
    // The third argument is a count from the start index: 1 and 3 sort indices 1 to 3 and leave
    // "z" and "a" where they were.
    SortPaths(paths, 1, 3);
    EXPECT_EQ(paths, (std::vector<std::string>{"z", "b", "c", "d", "a"}));

    std::vector<std::string> ascending, descending;
    for (int i = 0; i < 2000; ++i)
        ascending.push_back(std::to_string(100000 + i));
    // Equal-length numeric strings, so byte order matches numeric order; 2000 of them in fully
    // reversed order are a large worst-order input.
    descending.assign(ascending.rbegin(), ascending.rend());
    SortPaths(descending, 0, descending.size());
    EXPECT_EQ(descending, ascending);
}

}  // namespace
}  // namespace pictor
