#pragma once

// A port on 127.0.0.1 where nothing listens.
int UnusedPort();
