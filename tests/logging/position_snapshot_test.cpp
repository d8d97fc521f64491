// The position snapshot: one complete KML document per save, its name and description
// escaped and never cut, appended after what the file holds, in a file named after the
// local time beside the last one.
#include "logging/position_snapshot.h"

#include <gtest/gtest.h>

#include "logging_fixture.h"
#include "outside_readers.h"
#include "platform/user_paths.h"

namespace {

constexpr DateTime kNewYearsEve{2008, 12, 3, 31, 23, 59, 59, 0};

const SaveFileDialog kNoDialog = [](const std::string&, std::string&) {
    ADD_FAILURE() << "a silent choice showed the dialog";
    return false;
};

using SnapshotTest = LoggingTest;

// 51.50833 N, 0.12317 W at 35 m, with the description before the name.
TEST_F(SnapshotTest, TheDocumentOfOnePosition) {
    setFix(kLondon);
    EXPECT_EQ(snapshotDocument("Ondivar", "KML saved from Ondivar", fixState),
              "<kml xmlns=\"http://earth.google.com/kml/2.0\">\r\n"
              "  <Placemark>\r\n"
              "    <description>KML saved from Ondivar</description>\r\n"
              "    <name>Ondivar</name>\r\n"
              "      <Point>\r\n"
              "        <coordinates>-0.12317,51.50833,35</coordinates>\r\n"
              "      </Point>\r\n"
              "  </Placemark>\r\n"
              "</kml>\r\n");
}

// Markup characters typed into the name or the description stay text; a long name or
// description is kept whole and the document still ends with its closing line.
TEST_F(SnapshotTest, NameAndDescriptionAreEscapedAndNeverCut) {
    SKIP_WITHOUT(kXmllint);
    struct Row {
        const char* legend;
        std::string name;
        std::string description;
        std::string nameLine;  // as it stands in the document
    };
    const std::string longText(2000, 'x');
    const Row rows[] = {
        {"ampersand and angle brackets", "Fish & <Chips>", "a > b",
         "    <name>Fish &amp; &lt;Chips&gt;</name>\r\n"},
        {"quotes", "\"Joe's\" café", "it's", "    <name>&quot;Joe&apos;s&quot; café</name>\r\n"},
        {"a closing tag typed in", "</name></Placemark></kml>", "</description>",
         "    <name>&lt;/name&gt;&lt;/Placemark&gt;&lt;/kml&gt;</name>\r\n"},
        {"longer than the handheld's buffer", longText, longText,
         "    <name>" + longText + "</name>\r\n"},
    };
    setFix(kLondon);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.legend);
        settings.KMLName = row.name;
        settings.KMLDescription = row.description;
        settings.KMLFileName = folder.file("snap" + std::to_string(i) + ".kml");
        ASSERT_TRUE(writeSnapshot());
        const std::string text = fileText(settings.KMLFileName);
        EXPECT_NE(text.find(row.nameLine), std::string::npos) << text;
        EXPECT_TRUE(text.ends_with("</Placemark>\r\n</kml>\r\n"));
        const CommandResult check = xmllintCheck(settings.KMLFileName);
        EXPECT_EQ(check.status, 0) << check.out;
    }
}

// Two soft-key saves in the same second land in the same file: two whole documents, one
// after the other; a file chosen again gets a further document after its content.
TEST_F(SnapshotTest, TwoSnapshotsInOneSecondShareTheFile) {
    setFix(kLondon);
    settings.KMLFileName = folder.file("first.kml");
    settings.kmlFileChosen = 1;
    const std::string document =
        snapshotDocument(settings.KMLName, settings.KMLDescription, fixState);
    for (int press = 0; press < 2; ++press) {
        ASSERT_TRUE(chooseSnapshotFile(true, kNewYearsEve, kNoDialog));
        ASSERT_TRUE(writeSnapshot());
    }
    const std::string path = folder.file("KML 20081231 235959");
    EXPECT_EQ(settings.KMLFileName, path);
    EXPECT_EQ(fileText(path), document + document);
}

// Where a snapshot goes: silently beside the last one, or in the documents folder before
// any; with the dialog, wherever the user says, or nowhere on Cancel.
TEST_F(SnapshotTest, TheFileChosen) {
    struct Row {
        const char* legend;
        bool silent;
        bool chosenBefore;
        std::string before;
        bool dialogAnswer;
        bool result;
        std::string after;
    };
    const std::string documents = documentsFolder();
    const Row rows[] = {
        {"silent, none before: the documents folder", true, false, "", false, true,
         documents + "/KML 20081231 235959"},
        {"silent: beside the last one", true, true, "/media/card/Trips/old.kml", false, true,
         "/media/card/Trips/KML 20081231 235959"},
        {"silent: a last file in the handheld's form", true, true, "\\My Documents\\old.kml", false,
         true, documents + "/KML 20081231 235959"},
        {"the dialog confirmed", false, true, "/media/card/old.kml", true, true,
         "/home/u/picked.kml"},
        {"the dialog cancelled keeps the last file", false, true, "/media/card/old.kml", false,
         false, "/media/card/old.kml"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        settings.KMLFileName = row.before;
        settings.kmlFileChosen = row.chosenBefore ? 1 : 0;
        std::string offered;
        const bool chosen = chooseSnapshotFile(
            row.silent, kNewYearsEve,
            row.silent ? kNoDialog : [&](const std::string& name, std::string& path) {
                offered = name;
                path = "/home/u/picked.kml";
                return row.dialogAnswer;
            });
        EXPECT_EQ(chosen, row.result);
        EXPECT_EQ(settings.KMLFileName, row.after);
        EXPECT_EQ(settings.kmlFileChosen.load(), row.result || row.chosenBefore ? 1 : 0);
        if (!row.silent) {
            EXPECT_EQ(offered, "KML 20081231 235959");
        }
    }
}

// A snapshot that cannot be written is said, and nothing is left half written. The same
// problem is said once in a run; a new run says it again.
TEST_F(SnapshotTest, AFileThatCannotBeWrittenIsSaid) {
    setFix(kLondon);
    const std::string path = folder.file("missing/snap.kml");
    settings.KMLFileName = path;
    EXPECT_FALSE(writeSnapshot());
    ASSERT_EQ(caughtMessages().size(), 1U);
    EXPECT_NE(caughtMessages()[0].find("No such file or directory"), std::string::npos);
    EXPECT_FALSE(writeSnapshot());
    EXPECT_EQ(caughtMessages().size(), 1U) << "said once";

    resetRecords();
    setFix(kLondon);
    settings.KMLFileName = path;
    EXPECT_FALSE(writeSnapshot());
    EXPECT_EQ(caughtMessages().size(), 2U) << "a new run says it again";
}

// GDAL reads the placemark where it was.
TEST_F(SnapshotTest, GdalReadsThePlacemark) {
    SKIP_WITHOUT(kOgrinfo);
    setFix(kLondon);
    settings.KMLName = "Fish & Chips";
    settings.KMLFileName = folder.file("snap.kml");
    ASSERT_TRUE(writeSnapshot());
    const CommandResult listing = ogrinfoFeatures(settings.KMLFileName);
    ASSERT_EQ(listing.status, 0) << listing.out;
    EXPECT_NE(listing.out.find("POINT Z (-0.12317 51.50833 35)"), std::string::npos) << listing.out;
    EXPECT_NE(listing.out.find("Fish & Chips"), std::string::npos) << listing.out;
}

}  // namespace
