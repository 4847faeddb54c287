#include <QLoggingCategory>
#include <QSerialPort>
#include <QThread>

#include "platform/qt_platform.h"

Q_LOGGING_CATEGORY(qiroWire, "qiro.wire", QtWarningMsg)

namespace qiro {
namespace {

QString hex(const QByteArray& b) { return QString::fromLatin1(b.toHex(' ')); }

} // namespace

QtSerialPort::QtSerialPort() : port_(std::make_unique<QSerialPort>())
{
    port_->setReadBufferSize(2048);
    QObject::connect(port_.get(), &QSerialPort::readyRead, [this] {
        if (onReceive_)
            onReceive_(int(port_->bytesAvailable()));
    });
    QObject::connect(port_.get(), &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError e) {
        // A pseudo-terminal refuses the modem-line calls: not a link failure.
        if (e == QSerialPort::NoError || e == QSerialPort::UnsupportedOperationError ||
            e == QSerialPort::TimeoutError || !port_->isOpen())
            return;
        std::string text = port_->errorString().toStdString();
        port_->clearError();
        qCWarning(qiroWire) << "port error" << int(e) << QString::fromStdString(text);
        // A device that is gone (or a line that hung up) keeps signalling until
        // the port is closed: close it so the failure is reported once.
        if (e == QSerialPort::ResourceError || e == QSerialPort::ReadError)
            port_->close();
        if (writing_) {
            writeFailure_ = text; // write() hands it to its caller
            return;
        }
        if (onError_)
            onError_(text);
    });
}

QtSerialPort::~QtSerialPort() = default;

void QtSerialPort::setPortName(std::string_view name) { name_ = std::string(name); }

std::optional<std::string> QtSerialPort::open(int baud)
{
    if (port_->isOpen())
        port_->close();
    port_->setPortName(portDevice(QString::fromStdString(name_)));
    port_->setBaudRate(baud);
    port_->setDataBits(QSerialPort::Data8);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::OneStop);
    port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!port_->open(QIODevice::ReadWrite)) {
        std::string text = port_->errorString().toStdString();
        port_->clearError();
        return text.empty() ? "Cannot open " + name_ : text;
    }
    port_->setDataTerminalReady(false);
    port_->setRequestToSend(false);
    // What reached the driver while the port was closed (the tail of a reply cut
    // short) answers no request of ours: flush the driver and our own buffer.
    port_->clear(QSerialPort::Input);
    port_->readAll();
    port_->clearError();
    return std::nullopt;
}

void QtSerialPort::close()
{
    if (port_->isOpen())
        port_->close();
}

bool QtSerialPort::isOpen() const { return port_->isOpen(); }

std::optional<std::string> QtSerialPort::write(const std::vector<std::uint8_t>& bytes)
{
    QByteArray b(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    qCDebug(qiroWire) << "tx" << hex(b);
    if (!port_->isOpen())
        return "Port " + name_ + " is not open";
    writing_ = true;
    writeFailure_.reset();
    if (port_->write(b) == b.size())
        port_->flush();
    else if (!writeFailure_)
        writeFailure_ = port_->errorString().toStdString();
    writing_ = false;
    if (writeFailure_) {
        port_->clearError();
        return writeFailure_->empty() ? "Cannot write to " + name_ : *writeFailure_;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> QtSerialPort::readAll()
{
    QByteArray b = port_->readAll();
    qCDebug(qiroWire) << "rx" << hex(b);
    return {b.begin(), b.end()};
}

void QtSerialPort::clearError() { port_->clearError(); }

void QtSerialPort::pauseMs(int ms)
{
    // With nothing left to write the wait would last its whole timeout and
    // the pause would be 50 ms instead of ms.
    if (port_->bytesToWrite() > 0)
        port_->waitForBytesWritten(ms + 50);
    QThread::msleep(ms);
}

} // namespace qiro
