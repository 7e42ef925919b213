/*
 * Checks the password hasher against these rules. Hashing the same text twice gives different
 * stored values, and neither contains the text. Verification matches only the exact text typed. A
 * stored value that is not in hashed form is compared as typed. An empty stored value or an empty
 * password never matches.
 */
#include "access/PasswordHasher.h"

#include <QtTest>

class TestPasswordHasher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hashesAreSaltedAndVerifyExactly();
    void legacyValuesCompareAsTyped();
    void emptyPasswordNeverMatches();
};

void TestPasswordHasher::hashesAreSaltedAndVerifyExactly()
{
    const QString first = PasswordHasher::hash(QStringLiteral("clave123"));
    const QString second = PasswordHasher::hash(QStringLiteral("clave123"));
    QVERIFY(first.startsWith(QStringLiteral("pbkdf2-sha256$600000$")));
    QVERIFY(first != second); // salted
    QVERIFY(!first.contains(QStringLiteral("clave123")));
    QVERIFY(PasswordHasher::verify(first, QStringLiteral("clave123")));
    // Case and a trailing space both count, so the typed password is never trimmed or folded
    // before checking.
    QVERIFY(!PasswordHasher::verify(first, QStringLiteral("Clave123")));
    QVERIFY(!PasswordHasher::verify(first, QStringLiteral("clave123 ")));
    // A value with the hashed prefix but a non-numeric second field must be refused, not compared
    // as plain text.
    QVERIFY(!PasswordHasher::verify(QStringLiteral("pbkdf2-sha256$x$y$z"), QStringLiteral("clave123")));
}

void TestPasswordHasher::legacyValuesCompareAsTyped()
{
    QVERIFY(!PasswordHasher::isHashed(QStringLiteral("secreto1")));
    QVERIFY(PasswordHasher::verify(QStringLiteral("secreto1"), QStringLiteral("secreto1")));
    QVERIFY(!PasswordHasher::verify(QStringLiteral("secreto1"), QStringLiteral("secreto1 ")));
}

void TestPasswordHasher::emptyPasswordNeverMatches()
{
    QVERIFY(!PasswordHasher::verify(QString(), QString()));
    QVERIFY(!PasswordHasher::verify(QStringLiteral(""), QStringLiteral("")));
    // Even a well-formed hash of the empty password is refused, so the empty rule does not depend
    // on the stored form.
    QVERIFY(!PasswordHasher::verify(PasswordHasher::hash(QString(), 1000), QString()));
    QVERIFY(!PasswordHasher::verify(QString(), QStringLiteral("x")));
}

QTEST_GUILESS_MAIN(TestPasswordHasher)
#include "TestPasswordHasher.moc"
