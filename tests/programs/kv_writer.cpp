// Writes the same generation number into a batch of keys and flushes, forever, printing
// each generation once its flush has returned. The crash test kills it at random moments
// and checks that the store never holds a mix of two generations.
//
// usage: kv_writer <store file> <keys per batch>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/KeyValueStore.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::atoi(argv[2]) <= 0) {
        std::fprintf(stderr, "usage: kv_writer <store file> <keys per batch>\n");
        return 2;
    }
    engine::KeyValueStore store(argv[1]);
    const int keys = std::atoi(argv[2]);
    int generation = store.getIntegerForKey("generation", 0);
    for (;;) {
        ++generation;
        for (int i = 0; i < keys; ++i)
            store.setIntegerForKey("key" + std::to_string(i), generation);
        store.setStringForKey("label", "generation " + std::to_string(generation));
        store.setBoolForKey("odd", generation % 2 == 1);
        store.setIntegerForKey("generation", generation);
        if (!store.flush()) return 1;
        std::printf("%d\n", generation);
        std::fflush(stdout);
    }
}
