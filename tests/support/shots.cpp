/*
 * Keeps the shot bodies passed to AddShot. When DIRAVIR_SHOTS_DIR is set and tests are not being
 * listed, it creates that folder and registers each body as a test of the Shots suite wrapped in
 * TShotCase, then narrows the default filter to those tests.
 */
#include "support/shots.h"

#include <QDir>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, TShotBody>>& Shots()
{
    static std::vector<std::pair<std::string, TShotBody>> shots;
    return shots;
}

class TShotCase : public ::testing::Test
{
public:
    explicit TShotCase(TShotBody body) : Body(body) {}
    void TestBody() override { Body(); }

private:
    TShotBody Body;
};

} // namespace

bool AddShot(const char* name, TShotBody body)
{
    Shots().emplace_back(name, body);
    return true;
}

QString ShotsDir() { return qEnvironmentVariable("DIRAVIR_SHOTS_DIR"); }

void SaveShot(const QImage& image, const QString& name)
{
    const QString path = QDir(ShotsDir()).filePath(name + QStringLiteral(".png"));
    EXPECT_FALSE(image.isNull()) << path.toStdString();
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

void PrepareShots()
{
    // Listing is how the build discovers the tests: shots never become tests, whatever the
    // environment of the build.
    if (ShotsDir().isEmpty() || GTEST_FLAG_GET(list_tests))
        return;
    QDir().mkpath(ShotsDir());
    for (const auto& [name, body] : Shots())
        ::testing::RegisterTest("Shots", name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                                [body = body]() -> ::testing::Test* { return new TShotCase(body); });
    // Only the default filter is narrowed: a filter given on the command line stays as written.
    if (GTEST_FLAG_GET(filter) == "*")
        GTEST_FLAG_SET(filter, "Shots.*");
}
