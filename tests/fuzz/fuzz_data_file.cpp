// Fuzzes the data-file loader and the service-block decode with any bytes.

#include <cstddef>
#include <cstdint>

#include "codec/service_block.h"
#include "codec/settings_file.h"
#include "form/tqiro.h"
#include "support/bytes.h"
#include "support/fakes.h"
#include "support/test_access.h"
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

    // One window connected to a 5.9.11 controller, kept across inputs: the load,
    // the save and the service decode must cope with any prior state.
    struct Harness {
        Harness() : q(kVariant400, fake.env, test::shippedTexts()) {
            q.FormCreate();
            concerns(q).core.ComPort1.port = "COM3";
            fake.port.name = "COM3";
        }
        void connect() {
            concerns(q).link.polaczClick(&q.w.polacz);
            fake.port.deliver(test::scrambled(test::settingsBlock(5, 9, 11)));
            fake.clock.advance(2000);
        }
        test::FakeEnv fake;
        TQIRO q;
    };
    static Harness *h = new Harness; // lives for the whole fuzzing run
    if (!concerns(h->q).link.linkUp())
        h->connect();
    h->fake.files.files["f.qir"] = bytes;
    h->fake.dialogs.fileNames = {std::string("f.qir"), std::string("out")};
    concerns(h->q).dataFile.Odczyt1Click();
    concerns(h->q).service.Odczyt_serwis(bytes);
    (void)concerns(h->q).service.completeServiceWrite(bytes);
    concerns(h->q).core.Settings_block = bytes;
    concerns(h->q).dataFile.Zapis1Click(&h->q.w.Zapis1);
    concerns(h->q).dataFile.Zapis1Click(nullptr);
    h->q.w.form.enabled = true;
    h->fake.forgetRecords();
    return 0;
}
