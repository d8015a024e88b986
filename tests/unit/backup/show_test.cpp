#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "backup/check.h"
#include "backup/overview.h"
#include "backup/overview_html.h"
#include "backup/secrets.h"
#include "platform/files.h"
#include "support/temporary_folder.h"
#include "unit/backup/backup_test.h"

namespace tarvo_backup {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

constexpr const char* kDocument =
    "<configuration>"
    "<identification><headendName>Hotel &lt;A&gt;</headendName></identification>"
    "<remoteControl><username>u</username><password>hunter2</password></remoteControl>"
    "<dvbNetworks><dvbNetwork><id>1</id><name>Main</name></dvbNetwork></dvbNetworks>"
    "<diseqcs><diseqc><id>9</id><position>4</position><polarity>horizontal</polarity>"
    "<band>low</band></diseqc></diseqcs>"
    "<scramblings><scrambling><name>VSecure</name><oddKey>0011</oddKey><evenKey/></scrambling>"
    "</scramblings>"
    "<modules><module><mac>02:01</mac><name>Roof</name><dvbNetworkId>1</dvbNetworkId>"
    "<inputs><input><inputId>1</inputId><active>1</active><type>0</type>"
    "<frequency>11494</frequency><diseqc>4</diseqc></input></inputs>"
    "<services>"
    "<service><outputId>1</outputId><outputSid>7</outputSid><inputId>1</inputId>"
    "<outputName>Radio</outputName><lcn>0</lcn></service>"
    "<service><outputId>1</outputId><outputSid>8</outputSid><inputId>1</inputId>"
    "<outputName>Ten</outputName><lcn>10</lcn><decrypt>1</decrypt></service>"
    "<service><outputId>1</outputId><outputSid>9</outputSid><inputId>1</inputId>"
    "<inputName>Nine</inputName><outputName/><lcn>9</lcn></service>"
    "</services></module></modules></configuration>";

Ran shown(std::vector<const char*> options) {
    options.insert(options.begin(), {"show", "-"});
    return ran(options, kDocument);
}

}  // namespace

TEST(BackupShow, PrintsTheHeadendItsListsItsChannelsByLcnAndItsModules) {
    EXPECT_EQ(shown({}).out,
              "Hotel <A>\n"
              "\nIdentification\n  headendName  Hotel <A>\n"
              "\nRemote control\n  username  u\n  password  (masked)\n"
              "\nDVB networks\n"
              "  Id  Name  Network id  Original network id  LCN mode  LCN offset\n"
              "  1   Main\n"
              "\nDiSEqC positions\n"
              "  Position  Name  Orbit  Polarity    Band\n"
              "  4                      horizontal  low\n"
              "\nScrambling\n"
              "  System   Active  Mode  Frequency  Odd key   Even key  Date\n"
              "  VSecure                           (masked)\n"
              "\nChannels\n"
              "  LCN  Name   Service id  Module  Input  Output  Scrambling\n"
              "  9    Nine   9           Roof    1      1\n"
              "  10   Ten    8           Roof    1      1       descrambled\n"
              "       Radio  7           Roof    1      1\n"
              "\nModule Roof\n"
              "  Address      02:01\n  Name         Roof\n  DVB network  1 (Main)\n"
              "  Services     3\n"
              "  Inputs\n"
              "  Input  Active  Type       Frequency  Polarity or bandwidth  Original network id  "
              "Transport stream id\n"
              "  1      1       satellite  11494      horizontal, low\n");
}

TEST(BackupShow, ShowsSecretsOnlyWhenAskedFor) {
    EXPECT_THAT(shown({"--secrets"}).out, AllOf(HasSubstr("hunter2"), HasSubstr("0011")));
    for (const std::vector<const char*>& options :
         {std::vector<const char*>{}, {"--json"}, {"--html", "-"}, {"--redact"}}) {
        EXPECT_THAT(shown(options).out, AllOf(Not(HasSubstr("hunter2")), Not(HasSubstr("0011")),
                                              HasSubstr("(masked)")));
    }
}

TEST(BackupShow, PasswordControlWordsAndEncryptedKeysAreSecretInAnyLetterCase) {
    for (const char* name : {"password", "oddKey", "evenKey", "ekShared", "PASSWORD", "oddkey"}) {
        EXPECT_TRUE(isSecret(name)) << name;
    }
    for (const char* name : {"username", "publicKey", "hasPublicKey", "name", "date", ""}) {
        EXPECT_FALSE(isSecret(name)) << name;
    }
}

TEST(BackupShow, RedactsSecretsWhereverTheyStandAndMarksTheDocument) {
    const Document document = parsed(
        "<backup><configuration><PASSWORD old='z'>a<b/></PASSWORD><x><oddkey><![CDATA[c]]>"
        "</oddkey></x><evenKey old='z'/></configuration><vsecureCAMList/></backup>");
    EXPECT_EQ(redacted(document),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<redacted>\n\t<backup>\n"
              "\t\t<configuration>\n\t\t\t<PASSWORD>(masked)</PASSWORD>\n\t\t\t<x>\n"
              "\t\t\t\t<oddkey>(masked)</oddkey>\n\t\t\t</x>\n\t\t\t<evenKey/>\n"
              "\t\t</configuration>\n\t\t<vsecureCAMList/>\n\t</backup>\n</redacted>\n");
}

// Every node with its type, name and value.
void appendNodes(const document::XmlNode& node, std::string& text) {
    text += std::to_string(node.type()) + std::string(node.name(), node.name_size()) + "'" +
            std::string(node.value(), node.value_size()) + "'";
    for (const auto* each = node.first_attribute(); each != nullptr;
         each = each->next_attribute()) {
        text += each->name() + std::string(each->value(), each->value_size());
    }
    text += "(";
    for (const document::XmlNode& child : document::childrenOf(node)) {
        appendNodes(child, text);
    }
    text += ")";
}

std::string nodesOf(const document::XmlNode& node) {
    std::string text;
    appendNodes(node, text);
    return text;
}

TEST(BackupShow, ARedactedDocumentReadsBackAsTheSameTree) {
    for (const char* content :
         {"a<!-- c -->b", " a\n<!-- c -->\tb ", "a&#0;b", "&#0;", "&#0;B&#0;E", "&#32;", "&#10;\n",
          "a<!---->&#9;<!---->b", "a<b>c</b>d", "<b/> d", "<b>x<!---->y</b>\n<b/>",
          "<![CDATA[c]]>d", "d <![CDATA[ ]]>", "<![CDATA[c]]><![CDATA[]]>", "<b c='&#0; \"'/>",
          "<b c=' '/>", "&lt;&amp;&gt;", " "}) {
        const std::string text =
            "<configuration><x>" + std::string(content) + "</x></configuration>";
        const Document document = parsed(text);
        const std::string once = redacted(document);
        EXPECT_EQ(once.find('\0'), std::string::npos) << once;
        const Document readBack = parsed(once);
        EXPECT_EQ(nodesOf(*readBack.configuration()), nodesOf(*document.configuration())) << once;
        EXPECT_EQ(redacted(readBack), once);
    }
}

TEST(BackupShow, UsersAndPasswordsInAddressesAreSecret) {
    for (const auto& [text, masked] : std::vector<std::pair<std::string, std::string>>{
             {"http://guest:pw@cas.example/a@b", "http://(masked)@cas.example/a@b"},
             {"ftp://token@host", "ftp://(masked)@host"},
             {"x://a@b://c:d@e f@g", "x://(masked)@b://(masked)@e f@g"},
             {"http://host/a:b@c", "http://host/a:b@c"},
             {"http://host?a@b", "http://host?a@b"},
             {"a:b@c", "(masked)@c"},
             {"admin:pw@zen.example:8443/x@y", "(masked)@zen.example:8443/x@y"},
             {"ask guest:pw@h or admin@h, 7:30 @h", "ask (masked)@h or admin@h, 7:30 @h"},
             {"zen.example/a:b@c?password=a:b@c", "zen.example/a:b@c?password=a:b@c"},
             {"?password=a:b@c", "?password=a:b@c"},
             {"a:b@http://c:d@e", "(masked)@http://(masked)@e"},
             {"://a@b", "://(masked)@b"},
             {" @", " @"},
             {"http://", "http://"},
             {"", ""}}) {
        EXPECT_EQ(withoutCredentials(text), masked);
    }
    const std::string text =
        "<configuration><x "
        "at='u:p@host'>http://u:p@host</x><y><![CDATA[ftp://u:p@host]]></y></configuration>";
    EXPECT_EQ(redacted(parsed(text)),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<redacted>\n\t<configuration>\n"
              "\t\t<x at=\"(masked)@host\">http://(masked)@host</x>\n"
              "\t\t<y>\n\t\t\t<![CDATA[ftp://(masked)@host]]>\n\t\t</y>\n\t</configuration>\n"
              "</redacted>\n");
    const std::string document =
        "<configuration><identification><location>http://u:p@host</location></identification>"
        "</configuration>";
    EXPECT_THAT(ran({"show", "-"}, document).out, HasSubstr("http://(masked)@host\n"));
    EXPECT_THAT(ran({"show", "-", "--secrets"}, document).out, HasSubstr("http://u:p@host\n"));
}

TEST(BackupShow, MasksAddressesWhereverTheyAreShown) {
    const std::string text = "http://u:hunter2@host";
    const auto element = [&text](const std::string& name) {
        return "<" + name + ">" + text + "</" + name + ">";
    };
    std::string module;
    for (const char* name : {"mac", "name", "id", "family", "swVersion"}) {
        module += element(name);
    }
    std::string input;
    for (const char* name : {"inputId", "active", "frequency", "bandwidth", "onid", "tsid"}) {
        input += element(name);
    }
    std::string service;
    for (const char* name : {"outputId", "inputId", "outputSid", "outputName"}) {
        service += element(name);
    }
    const std::string document =
        "<configuration><identification>" + element("headendName") +
        "</identification><preferredLanguages>" + element("language") +
        "</preferredLanguages><dvbNetworks><dvbNetwork><id>1</id>" + element("name") +
        "</dvbNetwork></dvbNetworks><diseqcs><diseqc><position>1</position>" + element("polarity") +
        element("band") + "</diseqc></diseqcs><modules><module>" + module +
        "<dvbNetworkId>1</dvbNetworkId><inputs><input>" + input + "</input><input><diseqc>1" +
        "</diseqc></input><input>" + element("band") + "</input></inputs><services><service>" +
        service + "</service><service>" + element("inputName") +
        "</service></services></module><module>" + element("mac") + element("dvbNetworkId") +
        "</module></modules></configuration>";
    for (const std::vector<const char*>& options : {std::vector<const char*>{"show", "-"},
                                                    {"show", "-", "--json"},
                                                    {"show", "-", "--html", "-"}}) {
        EXPECT_THAT(ran(options, document).out,
                    AllOf(Not(HasSubstr("hunter2")), HasSubstr("(masked)@host")));
    }
    std::size_t count = 0;
    const std::string all = ran({"show", "-", "--secrets"}, document).out;
    for (std::size_t at = all.find("hunter2"); at != std::string::npos;
         at = all.find("hunter2", at + 1)) {
        ++count;
    }
    EXPECT_GT(count, 25U);
}

TEST(BackupShow, ARedactedDocumentIsAnErrorToCheckAndCanStillBeShown) {
    const std::string text = shown({"--redact"}).out;
    const Document document = parsed(text);
    EXPECT_TRUE(document.isRedacted());
    EXPECT_EQ(redacted(document), text);
    const auto findings = check(document);
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings[0].severity, Severity::error);
    EXPECT_EQ(findings[0].message, "secrets are masked; no import takes this document");
    EXPECT_EQ(ran({"show", "-"}, text).out, shown({}).out);
}

TEST(BackupShow, EscapesEveryTextOfAPage) {
    EXPECT_EQ(asHtml("<a href=\"x\">&'\n\x01\xff\xc3\xa9</a>"),
              "&lt;a href=&quot;x&quot;&gt;&amp;&#39;\n\xef\xbf\xbd\xef\xbf\xbd\xc3\xa9&lt;/a&gt;");
    const std::string page = shown({"--html", "-"}).out;
    EXPECT_THAT(page, AllOf(HasSubstr("<h1>Hotel &lt;A&gt;</h1>"), Not(HasSubstr("<A>")),
                            HasSubstr("<section id=\"module-02-01\">"),
                            HasSubstr("<a href=\"#module-02-01\">Module Roof</a>")));
}

TEST(BackupShow, APageLoadsNothingFromElsewhere) {
    const std::string page = shown({"--html", "-"}).out;
    EXPECT_THAT(page, AllOf(HasSubstr("default-src 'none'"), Not(HasSubstr("src=")),
                            Not(HasSubstr("http://")), Not(HasSubstr("https://")),
                            Not(HasSubstr("url(")), Not(HasSubstr("<link"))));
}

TEST(BackupShow, AnchorsAreOfOneSectionAlone) {
    const Ran page = ran({"show", "-", "--html", "-"},
                         "<configuration><modules><module><mac>02:01</mac></module>"
                         "<module><mac>02-01-2</mac></module><module><mac>02-01</mac></module>"
                         "<module><mac>02_01</mac></module></modules></configuration>");
    for (const char* anchor :
         {"module-02-01", "module-02-01-2", "module-02-01-3", "module-02-01-4"}) {
        EXPECT_THAT(page.out, HasSubstr(std::string("<section id=\"") + anchor + "\">"));
    }
}

TEST(BackupShow, APageThatCannotBeWrittenIsAFault) {
    const Ran refused = shown({"--html", "/nonexistent/page.html"});
    EXPECT_EQ(refused.status, ExitStatus::cannotWrite);
    EXPECT_EQ(refused.err, "tarvo-backup: /nonexistent/page.html: No such file or directory\n");
    EXPECT_EQ(shown({"--redact", "--secrets"}).status, ExitStatus::usage);
}

TEST(BackupShow, APageWithSecretsTakesTheNameOfAFileAlone) {
    const Ran refused = shown({"--secrets", "--html", "/proc/self/exe"});
    EXPECT_EQ(refused.status, ExitStatus::cannotWrite);
    EXPECT_EQ(refused.err,
              "tarvo-backup: /proc/self/exe: is no regular file; - is standard output\n");
}

TEST(BackupShow, MarksADocumentOfSeveralOutermostElements) {
    EXPECT_EQ(redacted(parsed("<x><password>a</password></x><configuration/>")),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<redacted>\n\t<x>\n"
              "\t\t<password>(masked)</password>\n\t</x>\n\t<configuration/>\n</redacted>\n");
}

TEST(BackupShow, MarksWhatOnlySeemsToBeMarked) {
    const std::string text = redacted(parsed("<redacted/><configuration/>"));
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<redacted>\n\t<redacted/>\n"
              "\t<configuration/>\n</redacted>\n");
    EXPECT_TRUE(parsed(text).isRedacted());
    EXPECT_EQ(redacted(parsed(text)), text);
    const std::string beside = redacted(parsed("<redacted><configuration/></redacted><x/>"));
    EXPECT_NE(parsed(beside).configuration(), nullptr) << beside;
    EXPECT_EQ(redacted(parsed(beside)), beside);
}

using BackupShowPage = test::InTemporaryFolder;

TEST_F(BackupShowPage, IsWrittenToAFileThatTheMaskAllows) {
    const std::string page = path("page.html");
    const mode_t mask = umask(027);
    EXPECT_EQ(shown({"--html", page.c_str()}).status, ExitStatus::done);
    umask(mask);
    EXPECT_EQ(platform::files::read(page), shown({"--html", "-"}).out);
    EXPECT_EQ(platform::files::status(page).value().mode, 0640U);
    EXPECT_THAT(names(), ElementsAre("page.html"));
}

TEST_F(BackupShowPage, TakesThePlaceOfAnOlderOneWithoutWritingIntoIt) {
    write("page.html", "older");
    std::filesystem::create_hard_link(path("page.html"), path("other name"));
    std::filesystem::permissions(path("page.html"), std::filesystem::perms{0604});
    const std::string page = path("page.html");
    EXPECT_EQ(shown({"--html", page.c_str()}).status, ExitStatus::done);
    EXPECT_EQ(platform::files::read(page), shown({"--html", "-"}).out);
    EXPECT_EQ(platform::files::status(page).value().mode, 0604U);
    EXPECT_EQ(platform::files::read(path("other name")), "older");
}

TEST_F(BackupShowPage, CanBeReadByTheGroupOfTheOlderOne) {
    const std::string page = path("page.html");
    write("page.html", "older");
    constexpr gid_t kGroup = 1;
    if (chown(page.c_str(), static_cast<uid_t>(-1), kGroup) != 0) {
        GTEST_SKIP() << "only root gives files to any group";
    }
    std::filesystem::permissions(page, std::filesystem::perms{0640});
    EXPECT_EQ(shown({"--html", page.c_str()}).status, ExitStatus::done);
    EXPECT_EQ(platform::files::status(page).value().mode, 0640U);
    EXPECT_EQ(platform::files::status(page).value().group, kGroup);
}

TEST_F(BackupShowPage, IsNoProgram) {
    const std::string page = path("page.html");
    write("page.html", "older");
    std::filesystem::permissions(page, std::filesystem::perms{04777});
    EXPECT_EQ(shown({"--html", page.c_str()}).status, ExitStatus::done);
    EXPECT_EQ(platform::files::status(page).value().mode, 0666U);
}

TEST_F(BackupShowPage, LeavesALinkAndWhatItPointsToAndAPipeAlone) {
    write("target", "kept");
    std::filesystem::create_symlink("target", path("link"));
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    for (const char* name : {"link", "pipe"}) {
        const std::string page = path(name);
        const Ran refused = shown({"--html", page.c_str()});
        EXPECT_EQ(refused.status, ExitStatus::cannotWrite);
        EXPECT_EQ(refused.err,
                  "tarvo-backup: " + page + ": is no regular file; - is standard output\n");
    }
    EXPECT_EQ(platform::files::read(path("target")), "kept");
    EXPECT_THAT(names(), ElementsAre("link", "pipe", "target"));
}

TEST(BackupShow, OfADocumentWithoutAConfigurationIsNothing) {
    EXPECT_TRUE(overviewOf(parsed("<x/>"), false).sections.empty());
}

TEST(BackupShow, LeavesOpenWhatADocumentDoesNotTell) {
    using Texts = std::vector<std::string>;
    const Overview overview = overviewOf(
        parsed("<backup><configuration><lnb/><preferredLanguages><language>fra</language>"
               "<language>ita</language></preferredLanguages>"
               "<dvbNetworks><dvbNetwork/><dvbNetwork><id>6</id></dvbNetwork></dvbNetworks>"
               "<modules><module><mac>\xc3\xa9</mac><dvbNetworkId>7</dvbNetworkId>"
               "<inputs><input><inputId>1</inputId><type>9</type><band>high</band></input>"
               "<input><inputId>2</inputId><diseqc>5</diseqc><bandwidth>8 MHz</bandwidth></input>"
               "<input><inputId>3</inputId><type>-1</type></input></inputs>"
               "<outputs><output><outputId>1</outputId><frequency>306000</frequency></output>"
               "</outputs><services><service><outputSid>3</outputSid><inputName>Three</inputName>"
               "<decrypt>0</decrypt></service></services></module></modules></configuration>"
               "<vsecureCAMList><cam><serialNumber>C1</serialNumber></cam></vsecureCAMList>"
               "</backup>"),
        false);
    EXPECT_EQ(overview.title, "Headend");
    Texts titles;
    for (const Section& section : overview.sections) {
        titles.push_back(section.title);
    }
    ASSERT_EQ(titles, (Texts{"DVB networks", "Languages", "Channels", "Module \xc3\xa9",
                             "Conditional-access modules"}));
    EXPECT_EQ(overview.sections[1].fields, (std::vector<Field>{{"preferred", "fra, ita"}}));
    EXPECT_EQ(overview.sections[2].tables.at(0).rows,
              (std::vector<Texts>{{"", "Three", "3", "\xc3\xa9", "", "", ""}}));
    const Section& module = overview.sections[3];
    EXPECT_EQ(module.anchor, "module---");
    EXPECT_THAT(module.fields, testing::Contains(Field("DVB network", "7")));
    EXPECT_EQ(module.tables.at(0).rows, (std::vector<Texts>{{"1", "", "", "", "high", "", ""},
                                                            {"2", "", "", "", "8 MHz", "", ""},
                                                            {"3", "", "", "", "", "", ""}}));
    EXPECT_EQ(module.tables.at(1).rows,
              (std::vector<Texts>{{"1", "", "306000", "", "", "", "", ""}}));
}

TEST(BackupShow, PrintsJson) {
    EXPECT_THAT(shown({"--json"}).out,
                AllOf(HasSubstr("\"title\": \"Hotel <A>\""), HasSubstr("\"label\": \"password\"")));
}

}  // namespace tarvo_backup
