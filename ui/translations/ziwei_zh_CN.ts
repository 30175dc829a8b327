<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_TW">
  <context>
    <name>ziwei</name>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>快速排盤</source>
      <translation>快速排盘</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>命例</source>
      <translation>命例</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>命盤(&amp;N)</source>
      <translation>命盘(&amp;N)</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>運限(&amp;C)</source>
      <translation>运限(&amp;C)</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>流年(&amp;Y)</source>
      <translation>流年(&amp;Y)</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>流月(&amp;O)</source>
      <translation>流月(&amp;O)</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>流日(&amp;A)</source>
      <translation>流日(&amp;A)</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>流時(&amp;R)</source>
      <translation>流时(&amp;R)</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>%1時  %2</source>
      <translation>%1时  %2</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>（未選）</source>
      <translation>（未选）</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>不確定（比較十三時辰）</source>
      <translation>不确定（比较十三时辰）</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>出生日期</source>
      <translation>出生日期</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>年-月-日，如 1984-02-02</source>
      <translation>年-月-日，如 1984-02-02</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>農曆(&amp;L)</source>
      <translation>农历(&amp;L)</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>出生日期為農曆</source>
      <translation>出生日期为农历</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>閏月(&amp;I)</source>
      <translation>闰月(&amp;I)</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>出生月份為閏月</source>
      <translation>出生月份为闰月</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>日期(&amp;D)：</source>
      <translation>日期(&amp;D)：</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>出生時辰</source>
      <translation>出生时辰</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>可直接輸入鐘點，如 8 為辰時</source>
      <translation>可直接输入钟点，如 8 为辰时</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>時辰(&amp;H)：</source>
      <translation>时辰(&amp;H)：</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>出生時鐘時間</source>
      <translation>出生时钟时间</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>或填時鐘時間 HH:MM，取代時辰</source>
      <translation>或填时钟时间 HH:MM，取代时辰</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>時鐘時間(&amp;T)：</source>
      <translation>时钟时间(&amp;T)：</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>出生地點</source>
      <translation>出生地点</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>時鐘所在的城市（中文或英文）</source>
      <translation>时钟所在的城市（中文或英文）</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>地點(&amp;P)：</source>
      <translation>地点(&amp;P)：</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>男(&amp;M)</source>
      <translation>男(&amp;M)</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>女(&amp;F)</source>
      <translation>女(&amp;F)</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>性別</source>
      <translation>性别</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>性別：</source>
      <translation>性别：</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>天盤(&amp;U)</source>
      <translation>天盘(&amp;U)</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>地盤(&amp;E)</source>
      <translation>地盘(&amp;E)</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>盤</source>
      <translation>盘</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>盤：</source>
      <translation>盘：</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>星盤種類</source>
      <translation>星盘种类</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>星盤種類：</source>
      <translation>星盘种类：</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>目標日期</source>
      <translation>目标日期</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>流年、運限可只寫年份</source>
      <translation>流年、运限可只写年份</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>農曆</source>
      <translation>农历</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>目標日期為農曆</source>
      <translation>目标日期为农历</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>閏月</source>
      <translation>闰月</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>目標月份為閏月</source>
      <translation>目标月份为闰月</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>目標(&amp;G)：</source>
      <translation>目标(&amp;G)：</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>目標時辰</source>
      <translation>目标时辰</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>流時盤的時辰；可直接輸入鐘點</source>
      <translation>流时盘的时辰；可直接输入钟点</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>目標時辰(&amp;J)：</source>
      <translation>目标时辰(&amp;J)：</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>排盤</source>
      <translation>排盘</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>計算星盤並在閱盤窗開啟（Enter）</source>
      <translation>计算星盘并在阅盘窗打开（Enter）</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>儲存到命例(&amp;B)…</source>
      <translation>保存到命例(&amp;B)…</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>關閉</source>
      <translation>关闭</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>請輸入出生日期，如 1984-02-02</source>
      <translation>请输入出生日期，如 1984-02-02</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>日期請寫成 年-月-日，如 1984-02-02</source>
      <translation>日期请写成 年-月-日，如 1984-02-02</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>時鐘時間請寫成 時:分，如 08:30（00:00 至 23:59）</source>
      <translation>时钟时间请写成 时:分，如 08:30（00:00 至 23:59）</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>請選擇性別</source>
      <translation>请选择性别</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>請輸入目標日期</source>
      <translation>请输入目标日期</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>目標日期請寫成 年、年-月 或 年-月-日</source>
      <translation>目标日期请写成 年、年-月 或 年-月-日</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>無法以這些資料排盤</source>
      <translation>无法以这些数据排盘</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>儲存到命例</source>
      <translation>保存到命例</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>命例姓名：</source>
      <translation>命例姓名：</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>已儲存到命例：</source>
      <translation>已保存到命例：</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>命例：</source>
      <translation>命例：</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>%1年%2月%3日</source>
      <translation>%1年%2月%3日</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>%1 小時</source>
      <translation>%1 小时</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>%1 分</source>
      <translation>%1 分</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>%1 秒</source>
      <translation>%1 秒</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>時鐘時間：%1 %2</source>
      <translation>时钟时间：%1 %2</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>地點：%1</source>
      <translation>地点：%1</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>（以時區及經度指定）</source>
      <translation>（以时区及经度指定）</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>%1（%2）</source>
      <translation>%1（%2）</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>時區：%1，%2</source>
      <translation>时区：%1，%2</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>夏令時間：實施中，撥快 %1</source>
      <translation>夏令时间：实施中，拨快 %1</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>夏令時間：未實施</source>
      <translation>夏令时间：未实施</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>標準時間：%1 %2</source>
      <translation>标准时间：%1 %2</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>經度：%1</source>
      <translation>经度：%1</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>均時差：%1 分鐘</source>
      <translation>均时差：%1 分钟</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>真太陽時：%1 %2</source>
      <translation>真太阳时：%1 %2</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>平太陽時：%1 %2</source>
      <translation>平太阳时：%1 %2</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>時辰：%1</source>
      <translation>时辰：%1</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>，日期改為 %1</source>
      <translation>，日期改为 %1</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>注意：距離%1只有 %2，請留意時間是否準確</source>
      <translation>注意：距离%1只有 %2，请留意时间是否准确</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>依時鐘時間輸入時辰</source>
      <translation>依时钟时间输入时辰</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>時鐘時間</source>
      <translation>时钟时间</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>地點</source>
      <translation>地点</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>城市名稱（中文或英文）</source>
      <translation>城市名称（中文或英文）</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>符合的地點</source>
      <translation>符合的地点</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>時區</source>
      <translation>时区</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>空白 = 地點的時區，如 Asia/Shanghai</source>
      <translation>空白 = 地点的时区，如 Asia/Shanghai</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>經度</source>
      <translation>经度</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>空白 = 地點的經度；東經為正</source>
      <translation>空白 = 地点的经度；东经为正</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>時區(&amp;Z)：</source>
      <translation>时区(&amp;Z)：</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>經度(&amp;L)：</source>
      <translation>经度(&amp;L)：</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>定時辰所用的時間</source>
      <translation>定时辰所用的时间</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>標準時間</source>
      <translation>标准时间</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>平太陽時</source>
      <translation>平太阳时</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>真太陽時</source>
      <translation>真太阳时</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>重複的時鐘時間</source>
      <translation>重复的时钟时间</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>夏令時間</source>
      <translation>夏令时间</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>推算過程</source>
      <translation>推算过程</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>確定</source>
      <translation>确定</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>取消</source>
      <translation>取消</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>陽曆日期：%1</source>
      <translation>阳历日期：%1</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>經度須為十進位度數，東經為正，如 116.4</source>
      <translation>经度须为十进位度数，东经为正，如 116.4</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>請輸入時鐘時間 (HH:MM，00:00 至 23:59)</source>
      <translation>请输入时钟时间 (HH:MM，00:00 至 23:59)</translation>
    </message>
    <message>
      <location filename="../DayInUnit.cpp" />
      <source>日期輸入表</source>
      <translation>日期输入表</translation>
    </message>
    <message>
      <location filename="../DayInUnit.cpp" />
      <source>以陰曆輸入</source>
      <translation>以阴历输入</translation>
    </message>
    <message>
      <location filename="../DayInUnit.cpp" />
      <source>以陽曆輸入</source>
      <translation>以阳历输入</translation>
    </message>
    <message>
      <location filename="../DayInUnit.cpp" />
      <source>下一步</source>
      <translation>下一步</translation>
    </message>
    <message>
      <location filename="../DayInUnit.cpp" />
      <source>修改月份</source>
      <translation>修改月份</translation>
    </message>
    <message>
      <location filename="../DayInUnit.cpp" />
      <source>退出</source>
      <translation>退出</translation>
    </message>
    <message>
      <location filename="../HrInUnit.cpp" />
      <source>時辰輸入表</source>
      <translation>时辰输入表</translation>
    </message>
    <message>
      <location filename="../HrInUnit.cpp" />
      <source>輸入時辰</source>
      <translation>输入时辰</translation>
    </message>
    <message>
      <location filename="../HrInUnit.cpp" />
      <source>依時鐘時間…</source>
      <translation>依时钟时间…</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>%1%2年（主要參考年份=%3年）陰曆</source>
      <translation>%1%2年（主要参考年份=%3年）阴历</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>正</source>
      <translation>正</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>輸入%1年</source>
      <translation>输入%1年</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>%1年天干</source>
      <translation>%1年天干</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>%1年地支</source>
      <translation>%1年地支</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陽曆%1年份</source>
      <translation>阳历%1年份</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>%1%2月份</source>
      <translation>%1%2月份</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>%1年陽曆%2月份</source>
      <translation>%1年阳历%2月份</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>%1%2%3月%4日期</source>
      <translation>%1%2%3月%4日期</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>潤</source>
      <translation>润</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>%1年陽曆%2月%3日期</source>
      <translation>%1年阳历%2月%3日期</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>輸入%1時辰</source>
      <translation>输入%1时辰</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>推算星盤成功</source>
      <translation>推算星盘成功</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>命例：%1</source>
      <translation>命例：%1</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>本命    </source>
      <translation>本命    </translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>運限    </source>
      <translation>运限    </translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>流年    </source>
      <translation>流年    </translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>流月    </source>
      <translation>流月    </translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>流日</source>
      <translation>流日</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>流時</source>
      <translation>流时</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陽曆: 年份輸入錯誤</source>
      <translation>阳历: 年份输入错误</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陰曆: 年份輸入錯誤</source>
      <translation>阴历: 年份输入错误</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陽曆: 月份輸入錯誤</source>
      <translation>阳历: 月份输入错误</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陰曆: 月份輸入錯誤</source>
      <translation>阴历: 月份输入错误</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陽曆: 日期輸入錯誤</source>
      <translation>阳历: 日期输入错误</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陰曆: 日期輸入錯誤</source>
      <translation>阴历: 日期输入错误</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陽曆: 時辰輸入錯誤</source>
      <translation>阳历: 时辰输入错误</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陰曆: 時辰輸入錯誤</source>
      <translation>阴历: 时辰输入错误</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陽曆: 推算年份輸入錯誤</source>
      <translation>阳历: 推算年份输入错误</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陰曆: 推算年份輸入錯誤</source>
      <translation>阴历: 推算年份输入错误</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陽曆: 推算年月份輸入錯誤</source>
      <translation>阳历: 推算年月份输入错误</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陰曆: 推算年月份輸入錯誤</source>
      <translation>阴历: 推算年月份输入错误</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>星期日</source>
      <translation>星期日</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>星期一</source>
      <translation>星期一</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>星期二</source>
      <translation>星期二</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>星期三</source>
      <translation>星期三</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>星期四</source>
      <translation>星期四</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>星期五</source>
      <translation>星期五</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>星期六</source>
      <translation>星期六</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陽曆:  %1年 %2月 %3日  %4</source>
      <translation>阳历:  %1年 %2月 %3日  %4</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陽曆:  %1年 %2月</source>
      <translation>阳历:  %1年 %2月</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陰曆:  %1%2(%3)年  </source>
      <translation>阴历:  %1%2(%3)年  </translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>月  </source>
      <translation>月  </translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>日  </source>
      <translation>日  </translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>時</source>
      <translation>时</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>  時鐘 %1 %2</source>
      <translation>  时钟 %1 %2</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>Qorvel紫微斗數 (%1)</source>
      <translation>Qorvel紫微斗数 (%1)</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>輸入出生日期</source>
      <translation>输入出生日期</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>男</source>
      <translation>男</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>女</source>
      <translation>女</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>天盤</source>
      <translation>天盘</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>地盤</source>
      <translation>地盘</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>天盤或地盤</source>
      <translation>天盘或地盘</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>輸入星盤類別</source>
      <translation>输入星盘类别</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>輸入推算日期</source>
      <translation>输入推算日期</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>計算星盤</source>
      <translation>计算星盘</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>顯示星盤</source>
      <translation>显示星盘</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>儲存星盤</source>
      <translation>保存星盘</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>結束</source>
      <translation>结束</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>開啟命例簿：儲存與開啟命例</source>
      <translation>打开命例簿：保存与打开命例</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>流派</source>
      <translation>流派</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>流派設定：四化表、閏月與夜子時的算法</source>
      <translation>流派设置：四化表、闰月与夜子时的算法</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>在一個視窗輸入出生資料並排盤（Ctrl+N）</source>
      <translation>在一个窗口输入出生数据并排盘（Ctrl+N）</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>快速排盤（Ctrl+N）</source>
      <translation>快速排盘（Ctrl+N）</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>語言 / Language</source>
      <translation>语言 / Language</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>System / 系統</source>
      <translation>System / 系统</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>繁體中文</source>
      <translation>繁体中文</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>简体中文</source>
      <translation>简体中文</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>流派：全部預設</source>
      <translation>流派：全部缺省</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>是潤月嗎?</source>
      <translation>是润月吗?</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>1月</source>
      <translation>1月</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>2月</source>
      <translation>2月</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>3月</source>
      <translation>3月</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>4月</source>
      <translation>4月</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>5月</source>
      <translation>5月</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>6月</source>
      <translation>6月</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>7月</source>
      <translation>7月</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>8月</source>
      <translation>8月</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>9月</source>
      <translation>9月</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>10月</source>
      <translation>10月</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>11月</source>
      <translation>11月</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>12月</source>
      <translation>12月</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>月份輸入表</source>
      <translation>月份输入表</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>月</source>
      <translation>月</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>是</source>
      <translation>是</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>否</source>
      <translation>否</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>修改年份</source>
      <translation>修改年份</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>%1（編號 %2）</source>
      <translation>%1（编号 %2）</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>陰曆 </source>
      <translation>阴历 </translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>陽曆 </source>
      <translation>阳历 </translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source> 潤月</source>
      <translation> 润月</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>編號</source>
      <translation>编号</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>姓名</source>
      <translation>姓名</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>出生</source>
      <translation>出生</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>最後修改</source>
      <translation>最后修改</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>搜尋姓名：</source>
      <translation>搜索姓名：</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>搜尋姓名</source>
      <translation>搜索姓名</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>排序</source>
      <translation>排序</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>命例清單</source>
      <translation>命例清单</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>備註</source>
      <translation>备注</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>開啟</source>
      <translation>打开</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>儲存目前</source>
      <translation>保存目前</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>更改姓名</source>
      <translation>更改姓名</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>編輯備註</source>
      <translation>编辑备注</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>刪除</source>
      <translation>删除</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>主視窗尚未輸入完整的出生日期與性別</source>
      <translation>主窗口尚未输入完整的出生日期与性别</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>共 %1 人</source>
      <translation>共 %1 人</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>%1 的備註：</source>
      <translation>%1 的备注：</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>刪除命例</source>
      <translation>删除命例</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>確定要刪除 %1 嗎？</source>
      <translation>确定要删除 %1 吗？</translation>
    </message>
    <message>
      <location filename="../RulesUnit.cpp" />
      <source>流派設定</source>
      <translation>流派设置</translation>
    </message>
    <message>
      <location filename="../RulesUnit.cpp" />
      <source>%1（預設）</source>
      <translation>%1（缺省）</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>PNG 圖檔 (*.png)</source>
      <translation>PNG 图档 (*.png)</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>SVG 向量圖 (*.svg)</source>
      <translation>SVG 矢量图 (*.svg)</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>PDF 文件 (*.pdf)</source>
      <translation>PDF 文档 (*.pdf)</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>本命小星(&amp;N)</source>
      <translation>本命小星(&amp;N)</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>顯示本命小星</source>
      <translation>显示本命小星</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>大限(&amp;D)</source>
      <translation>大限(&amp;D)</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>顯示大限</source>
      <translation>显示大限</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>小限(&amp;L)</source>
      <translation>小限(&amp;L)</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>顯示小限</source>
      <translation>显示小限</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>顯示流年</source>
      <translation>显示流年</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>流月(&amp;M)</source>
      <translation>流月(&amp;M)</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>顯示流月</source>
      <translation>显示流月</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>顯示流日</source>
      <translation>显示流日</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>流時(&amp;H)</source>
      <translation>流时(&amp;H)</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>顯示流時</source>
      <translation>显示流时</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>大限</source>
      <translation>大限</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>年</source>
      <translation>年</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>日</source>
      <translation>日</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>閏</source>
      <translation>闰</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>超出曆法範圍（農曆%1年正月初一至%2年十二月初三）</source>
      <translation>超出历法范围（农历%1年正月初一至%2年十二月初三）</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>推算年份須在出生後一百二十年內（農曆%1年至%2年）</source>
      <translation>推算年份须在出生后一百二十年内（农历%1年至%2年）</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>不可早於出生（農曆%1）</source>
      <translation>不可早于出生（农历%1）</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>列印圖盤</source>
      <translation>打印图盘</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>圖盤</source>
      <translation>图盘</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>閱盤窗隱藏了部分星層。列印或匯出時要畫出：</source>
      <translation>阅盘窗隐藏了部分星层。打印或导出时要画出：</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>所示星層(&amp;S)</source>
      <translation>所示星层(&amp;S)</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>完整星盤(&amp;F)</source>
      <translation>完整星盘(&amp;F)</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>星盤種類(&amp;T)</source>
      <translation>星盘种类(&amp;T)</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>下一%1</source>
      <translation>下一%1</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>上一%1</source>
      <translation>上一%1</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>顯示星層</source>
      <translation>显示星层</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>宮位詳情</source>
      <translation>宫位详情</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>所選宮位的星曜、四化、飛入、忌沖與自化</source>
      <translation>所选宫位的星曜、四化、飞入、忌冲与自化</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>文字盤</source>
      <translation>文本盘</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>自化</source>
      <translation>自化</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>在圖盤各宮標出宮干自化</source>
      <translation>在图盘各宫标出宫干自化</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>向心自化(&amp;I)</source>
      <translation>向心自化(&amp;I)</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>在圖盤各宮標出對宮宮干化入本宮的向心自化</source>
      <translation>在图盘各宫标出对宫宫干化入本宫的向心自化</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>在自化標記旁標出向心自化：對宮宮干所化之星在本宮，如「向祿」</source>
      <translation>在自化标记旁标出向心自化：对宫宫干所化之星在本宫，如「向禄」</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>推算時間</source>
      <translation>推算时间</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>在閱盤窗開啟</source>
      <translation>在阅盘窗打开</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>列印圖盤...</source>
      <translation>打印图盘...</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>匯出圖檔...</source>
      <translation>导出图档...</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>命盤資料</source>
      <translation>命盘数据</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>推算資料</source>
      <translation>推算数据</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>宮</source>
      <translation>宫</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>閱盤</source>
      <translation>阅盘</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>一生</source>
      <translation>一生</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>合盤…</source>
      <translation>合盘…</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>選另一人，把其年干四化疊在此盤</source>
      <translation>选另一人，把其年干四化叠在此盘</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>對調</source>
      <translation>对调</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>改讀合盤對象之盤，疊上本人的四化</source>
      <translation>改读合盘对象之盘，叠上本人的四化</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>推算：農曆%1</source>
      <translation>推算：农历%1</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>（%1年）　虛歲 %2</source>
      <translation>（%1年）　虚岁 %2</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>年份輸入表</source>
      <translation>年份输入表</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>輸入出生年:</source>
      <translation>输入出生年:</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>以干支輸入</source>
      <translation>以干支输入</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>出生年天干</source>
      <translation>出生年天干</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>出生年地支</source>
      <translation>出生年地支</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>陽曆年份（僅供參考用）</source>
      <translation>阳历年份（仅供参考用）</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>主要年份</source>
      <translation>主要年份</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>冬後春前</source>
      <translation>冬后春前</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>以陽曆年份輸入再選摘干支</source>
      <translation>以阳历年份输入再选摘干支</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>陽曆出生年份</source>
      <translation>阳历出生年份</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>該年農曆新年前所屬的干支年</source>
      <translation>该年农历新年前所属的干支年</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>該年農曆新年或以後所屬的干支年</source>
      <translation>该年农历新年或以后所属的干支年</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>前屬</source>
      <translation>前属</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>或以後屬</source>
      <translation>或以后属</translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>小限</source>
      <translation>小限</translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>流年</source>
      <translation>流年</translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>流月</source>
      <translation>流月</translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>宮 </source>
      <translation>宫 </translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>對宮 %1；三合 %2、%3</source>
      <translation>对宫 %1；三合 %2、%3</translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>%1化%2入%3</source>
      <translation>%1化%2入%3</translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>%1化%2不在此盤</source>
      <translation>%1化%2不在此盘</translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>自%1</source>
      <translation>自%1</translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>、</source>
      <translation>、</translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>；宮干%1：%2</source>
      <translation>；宫干%1：%2</translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>；%1</source>
      <translation>；%1</translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>；飛入：%1</source>
      <translation>；飞入：%1</translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>；忌沖%1</source>
      <translation>；忌冲%1</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>「%1」</source>
      <translation>「%1」</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>陽曆 %1 至 %2</source>
      <translation>阳历 %1 至 %2</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>陰曆 %1 年正月初一至 %2 年十二月初三</source>
      <translation>阴历 %1 年正月初一至 %2 年十二月初三</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>目標日期%1</source>
      <translation>目标日期%1</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>日期%1</source>
      <translation>日期%1</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>（閏月）</source>
      <translation>（闰月）</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>不存在或不在曆法範圍內（%1）</source>
      <translation>不存在或不在历法范围内（%1）</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>，或該月不是當年的閏月</source>
      <translation>，或该月不是当年的闰月</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>；只有陰曆的月份可以是閏月</source>
      <translation>；只有阴历的月份可以是闰月</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>時鐘時間須在 00:00 至 23:59 之間</source>
      <translation>时钟时间须在 00:00 至 23:59 之间</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>日期不在曆法範圍內（%1）</source>
      <translation>日期不在历法范围内（%1）</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>請輸入地點，或同時輸入時區及經度</source>
      <translation>请输入地点，或同时输入时区及经度</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>找不到地點%1，請改用其他名稱，或輸入時區及經度</source>
      <translation>找不到地点%1，请改用其他名称，或输入时区及经度</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>找不到地點%1：系統的地名資料庫未安裝，只認得少數城市；請安裝地名資料庫，或輸入時區及經度</source>
      <translation>找不到地点%1：系统的地名数据库未安装，只认得少数城市；请安装地名数据库，或输入时区及经度</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>%1只是地點名稱的一部分，符合多個地點，請從清單選擇完整的地點</source>
      <translation>%1只是地点名称的一部分，符合多个地点，请从清单选择完整的地点</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>不認識時區%1，請輸入如 Asia/Taipei 的時區名稱</source>
      <translation>不认识时区%1，请输入如 Asia/Taipei 的时区名称</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>系統的時區資料缺失或損壞，請重新安裝 tzdata</source>
      <translation>系统的时区数据缺失或损坏，请重新安装 tzdata</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>經度%1不合理：須在 180°W 至 180°E 之間</source>
      <translation>经度%1不合理：须在 180°W 至 180°E 之间</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>此時鐘時間不存在：當日撥快時鐘，跳過了這段時間</source>
      <translation>此时钟时间不存在：当日拨快时钟，跳过了这段时间</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>此時鐘時間出現兩次：當日撥慢時鐘，請選擇夏令時間或標準時間</source>
      <translation>此时钟时间出现两次：当日拨慢时钟，请选择夏令时间或标准时间</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>換算後的日期不在曆法範圍內（%1）</source>
      <translation>换算后的日期不在历法范围内（%1）</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>時鐘時間無法換算為時辰</source>
      <translation>时钟时间无法换算为时辰</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>請輸入日期</source>
      <translation>请输入日期</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>請輸入完整的出生日期，如 1984-02-02</source>
      <translation>请输入完整的出生日期，如 1984-02-02</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>目標日期的寫法：流年、運限可只寫年份（如 2026），流月寫陽曆日期或勾選農曆寫陰曆年月（如 2026-03），流日、流時寫完整日期（如 2026-03-15）</source>
      <translation>目标日期的写法：流年、运限可只写年份（如 2026），流月写阳历日期或勾选农历写阴历年月（如 2026-03），流日、流时写完整日期（如 2026-03-15）</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>時辰與時鐘時間只能擇一</source>
      <translation>时辰与时钟时间只能择一</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>流時盤須選擇目標時辰</source>
      <translation>流时盘须选择目标时辰</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>只有流時盤需要目標時辰</source>
      <translation>只有流时盘需要目标时辰</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>請選擇時辰，或輸入時鐘時間</source>
      <translation>请选择时辰，或输入时钟时间</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>本命盤與地盤不需要目標日期</source>
      <translation>本命盘与地盘不需要目标日期</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>目標須在出生當年至其後 120 年之內</source>
      <translation>目标须在出生当年至其后 120 年之内</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>目標不可早於出生</source>
      <translation>目标不可早于出生</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>輸入有誤</source>
      <translation>输入有误</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>命例簿的檔名是空的</source>
      <translation>命例簿的文件名是空的</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>找不到命例簿：環境變數 XDG_DATA_HOME 與 HOME 都未設定（可用 ZIWEI_DB 指定命例簿的檔案）</source>
      <translation>找不到命例簿：环境变量 XDG_DATA_HOME 与 HOME 都未设置（可用 ZIWEI_DB 指定命例簿的文件）</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>無法建立命例簿的資料夾%1：%2</source>
      <translation>无法创建命例簿的文件夹%1：%2</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>無法建立命例簿%1：%2</source>
      <translation>无法创建命例簿%1：%2</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>找不到命例簿%1</source>
      <translation>找不到命例簿%1</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>%1不是 ziwei 的命例簿；檔案未作任何更動</source>
      <translation>%1不是 ziwei 的命例簿；文件未作任何更动</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>命例簿%1由較新版本的 ziwei 寫成（命例簿版本 %2），本程式無法使用；檔案未作任何更動</source>
      <translation>命例簿%1由较新版本的 ziwei 写成（命例簿版本 %2），本程序无法使用；文件未作任何更动</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>命例簿%1是唯讀的，而本程式須先將它更新（命例簿版本 %2）；請讓檔案可以寫入後再試</source>
      <translation>命例簿%1是唯读的，而本程序须先将它更新（命例簿版本 %2）；请让文件可以写入后再试</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>命例簿%1已損壞（%2）；檔案未作任何更動</source>
      <translation>命例簿%1已损坏（%2）；文件未作任何更动</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>命例簿%1被其他程式鎖住超過 %2 秒，請稍後再試</source>
      <translation>命例簿%1被其他程序锁住超过 %2 秒，请稍后再试</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>無法使用命例簿%1：%2</source>
      <translation>无法使用命例簿%1：%2</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>姓名不可空白：每位命例都須有姓名</source>
      <translation>姓名不可空白：每位命例都须有姓名</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>此命例無法儲存：%1</source>
      <translation>此命例无法保存：%1</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>無法寫入%1：它是符號連結，連到的檔案不存在</source>
      <translation>无法写入%1：它是符号链接，连到的文件不存在</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>無法寫入%1：它是繞成迴圈的符號連結</source>
      <translation>无法写入%1：它是绕成循环的符号链接</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>無法寫入%1：%2</source>
      <translation>无法写入%1：%2</translation>
    </message>
    <message>
      <location filename="../fonts.cpp" />
      <source>缺少中文字型，文字無法顯示。

</source>
      <translation>缺少中文本型，文本无法显示。

</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>歲數</source>
      <translation>岁数</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>宮干</source>
      <translation>宫干</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>本命宮</source>
      <translation>本命宫</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>化祿</source>
      <translation>化禄</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>化權</source>
      <translation>化权</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>化科</source>
      <translation>化科</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>化忌</source>
      <translation>化忌</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>干支</source>
      <translation>干支</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>虛歲</source>
      <translation>虚岁</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>流年命宮</source>
      <translation>流年命宫</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>時辰</source>
      <translation>时辰</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>時間</source>
      <translation>时间</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>命宮</source>
      <translation>命宫</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>命宮主星</source>
      <translation>命宫主星</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>身宮</source>
      <translation>身宫</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>五行局</source>
      <translation>五行局</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>命主</source>
      <translation>命主</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>身主</source>
      <translation>身主</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>初限</source>
      <translation>初限</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>各大限的宮位與四化；Enter 在閱盤窗開啟其第一年</source>
      <translation>各大限的宫位与四化；Enter 在阅盘窗打开其第一年</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>各流年的宮位與四化；Enter 在閱盤窗開啟該年</source>
      <translation>各流年的宫位与四化；Enter 在阅盘窗打开该年</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>%1（今年）</source>
      <translation>%1（今年）</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>十三時辰</source>
      <translation>十三时辰</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>十三時辰比較</source>
      <translation>十三时辰比较</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>每列一個時辰的命盤；Enter 在閱盤窗開啟該時辰的命盤</source>
      <translation>每列一个时辰的命盘；Enter 在阅盘窗打开该时辰的命盘</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>農曆 %1　%2　時辰不確定：各時辰的命盤</source>
      <translation>农历 %1　%2　时辰不确定：各时辰的命盘</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>%1　%2　時辰不確定：各時辰的命盤</source>
      <translation>%1　%2　时辰不确定：各时辰的命盘</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>主星</source>
      <translation>主星</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>輔星</source>
      <translation>辅星</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>小星</source>
      <translation>小星</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>十二神</source>
      <translation>十二神</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>大限星</source>
      <translation>大限星</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>小限星</source>
      <translation>小限星</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>流年星</source>
      <translation>流年星</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>流月星</source>
      <translation>流月星</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>流日星</source>
      <translation>流日星</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>流時星</source>
      <translation>流时星</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>點選一宮，在此細看該宮。</source>
      <translation>点击一宫，在此细看该宫。</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>%1–%2歲</source>
      <translation>%1–%2岁</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>四化飛出</source>
      <translation>四化飞出</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>他宮飛入</source>
      <translation>他宫飞入</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>忌沖本宮</source>
      <translation>忌冲本宫</translation>
    </message>
    <message>
      <location filename="../partner_form.cpp" />
      <source>合盤</source>
      <translation>合盘</translation>
    </message>
    <message>
      <location filename="../partner_form.cpp" />
      <source>合盤對象</source>
      <translation>合盘对象</translation>
    </message>
    <message>
      <location filename="../partner_form.cpp" />
      <source>（輸入出生資料）</source>
      <translation>（输入出生数据）</translation>
    </message>
    <message>
      <location filename="../partner_form.cpp" />
      <source>命例(&amp;P)：</source>
      <translation>命例(&amp;P)：</translation>
    </message>
    <message>
      <location filename="../partner_form.cpp" />
      <source>合盤對象的出生日期</source>
      <translation>合盘对象的出生日期</translation>
    </message>
    <message>
      <location filename="../partner_form.cpp" />
      <source>年-月-日，如 1986-05-01</source>
      <translation>年-月-日，如 1986-05-01</translation>
    </message>
    <message>
      <location filename="../partner_form.cpp" />
      <source>不合盤</source>
      <translation>不合盘</translation>
    </message>
    <message>
      <location filename="../partner_form.cpp" />
      <source>日期請寫成 年-月-日，如 1986-05-01</source>
      <translation>日期请写成 年-月-日，如 1986-05-01</translation>
    </message>
    <message>
      <location filename="../partner_form.cpp" />
      <source>請選擇時辰</source>
      <translation>请选择时辰</translation>
    </message>
    <message>
      <location filename="../MainUnit.h" />
      <source>推算</source>
      <translation>推算</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.h" />
      <source>匯出圖盤</source>
      <translation>导出图盘</translation>
    </message>
    <message>
      <location filename="../chart_save.h" />
      <source>成功儲存星盤: </source>
      <translation>成功保存星盘: </translation>
    </message>
    <message>
      <location filename="../../core/chart_types.h" />
      <source>命盤</source>
      <translation>命盘</translation>
    </message>
    <message>
      <location filename="../../core/chart_types.h" />
      <source>運盤</source>
      <translation>运盘</translation>
    </message>
    <message>
      <location filename="../../core/chart_types.h" />
      <source>年盤</source>
      <translation>年盘</translation>
    </message>
    <message>
      <location filename="../../core/chart_types.h" />
      <source>月盤</source>
      <translation>月盘</translation>
    </message>
    <message>
      <location filename="../../core/chart_types.h" />
      <source>日盤</source>
      <translation>日盘</translation>
    </message>
    <message>
      <location filename="../../core/chart_types.h" />
      <source>時盤</source>
      <translation>时盘</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>四化表</source>
      <translation>四化表</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>通行表（戊科太陽、庚科天府、壬科天府）</source>
      <translation>通行表（戊科太阳、庚科天府、壬科天府）</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>通行四化</source>
      <translation>通行四化</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>中州派（戊科右弼、庚科太陰、壬科左輔）</source>
      <translation>中州派（戊科右弼、庚科太阴、壬科左辅）</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>中州四化</source>
      <translation>中州四化</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>整月作下一個月</source>
      <translation>整月作下一个月</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>閏月作下月</source>
      <translation>闰月作下月</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>整月作本月</source>
      <translation>整月作本月</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>閏月作本月</source>
      <translation>闰月作本月</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>十五日前作本月，十六日起作下一個月</source>
      <translation>十五日前作本月，十六日起作下一个月</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>閏月十五日分</source>
      <translation>闰月十五日分</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>夜子時</source>
      <translation>夜子时</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>day of a birth in late 子 (23:00-23:59)</source>
      <translation>day of a birth in late 子 (23:00-23:59)</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>作當日</source>
      <translation>作当日</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>夜子作當日</source>
      <translation>夜子作当日</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>作次日早子時</source>
      <translation>作次日早子时</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>夜子作次日</source>
      <translation>夜子作次日</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.cpp" />
      <source>流派：</source>
      <translation>流派：</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.cpp" />
      <source>　</source>
      <translation>　</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>早子</source>
      <translation>早子</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>丑</source>
      <translation>丑</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>寅</source>
      <translation>寅</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>卯</source>
      <translation>卯</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>辰</source>
      <translation>辰</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>巳</source>
      <translation>巳</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>午</source>
      <translation>午</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>未</source>
      <translation>未</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>申</source>
      <translation>申</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>酉</source>
      <translation>酉</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>戌</source>
      <translation>戌</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>亥</source>
      <translation>亥</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>夜子</source>
      <translation>夜子</translation>
    </message>
  </context>
</TS>
