#pragma once

class Clock;
class Database;
class RolePolicy;
class Session;
class Settings;

// What the pages of the windows work with, built once by the start-up wiring and handed to each page. The client
// panel is not in it: it is a page itself, and only the pages that read it take it.
struct PageContext
{
    Database& db;
    Session& session;
    const Settings& settings;
    const Clock& clock;
    const RolePolicy& policy;
};
