// Fuzzes the data-file loader and the service-block decode with any bytes.

#include <cstddef>
#include <cstdint>

#include "codec/service_block.h"
#include "codec/settings_file.h"
#include "form/tqiro.h"
#include "support/fakes.h"
#include "support/texts.h"

using namespace qiro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const Bytes bytes(data, data + size);
    (void)datafile::decode(bytes, "5.09.11");
    if (auto s = service::decode(bytes)) {
        service::Kept_service_fields kept;
        kept.duePoint = s->duePoint;
        (void)service::completeWrite(bytes, kept);
        (void)service::daysOf(s->lastConnection);
    }

    // One connected window, kept across inputs: the load and the service decode
    // must cope with any prior state.
    struct Harness {
        Harness() : q(kVariant400, fake.env, test::shippedTexts()) {
            q.startup.FormCreate();
            q.core.Link_state = "count";
            q.core.Controller_generation = "ver_2";
            q.w.StatusBar1.panels[0].text = "QIRO ver. 5.09.11";
        }
        test::FakeEnv fake;
        TQIRO q;
    };
    static Harness *h = new Harness; // lives for the whole fuzzing run
    auto &c = h->q.core;
    c.Link_state = size % 3 ? "count" : "T_C_start";
    c.Retry_counter = 5;
    c.Controller_generation = size % 2 ? "ver_1" : "ver_2";
    h->fake.files.files["f.qir"] = bytes;
    h->fake.dialogs.fileNames = {std::string("f.qir"), std::string("out")};
    h->q.dataFile.Odczyt1Click();
    h->q.Odczyt_serwis(bytes);
    (void)h->q.completeServiceWrite(bytes);
    c.Settings_block = bytes;
    h->q.dataFile.Zapis1Click(&h->q.w.Zapis1);
    h->q.dataFile.Zapis1Click(nullptr);
    h->fake.dialogs.shown.clear();
    return 0;
}
