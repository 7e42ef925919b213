#pragma once

#include <QString>

struct DatabaseSettings
{
    QString path; // a file path opens the file in-process; "host:/path" reaches a Firebird server
    QString user;
    QString password;
};
